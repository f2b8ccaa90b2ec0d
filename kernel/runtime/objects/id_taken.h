// An owner of the temporaries an operation was given, for the time it runs.
#pragma once

class t_idcommon;

// The temporaries handed to an operation. The operation takes them over and
// drops them when it is done, but a block refused inside it (error 436)
// unwinds past that drop: what the operation had not freed by then goes with
// the unwinding. A value destroyed meanwhile leaves every owner as it goes,
// so that nothing is freed twice.
class t_zlk_id_taken {
 public:
  t_zlk_id_taken(t_idcommon* a, t_idcommon* b);
  ~t_zlk_id_taken();
  t_zlk_id_taken(const t_zlk_id_taken&) = delete;
  t_zlk_id_taken& operator=(const t_zlk_id_taken&) = delete;
  // the operation returned: what is left of them is its business
  void release() { m_a = m_b = nullptr; }
  // o is being destroyed: no owner holds it any more
  static void forget(const t_idcommon* o);

 private:
  t_idcommon* m_a;
  t_idcommon* m_b;
  t_zlk_id_taken* m_outer;
};
