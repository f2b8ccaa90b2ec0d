/* A native extension library for the loader tests: the entry point records the
   context it was given and answers what the build chose. */
void* testext_context = 0;
int testext_calls = 0;

int TESTEXT_ENTRY(void* context) {
  testext_context = context;
  ++testext_calls;
  return TESTEXT_RESULT;
}
