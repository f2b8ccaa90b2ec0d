// Run as zelk extra_arguments.t a b: the words after the script's name are
// refused, and the script does not run.
"ran";
