// Matrix algebra on script arrays: the column-major machine matrices LAPACK
// works on, eigen problems, products, inverses, traces, determinants and
// ranks. A matrix is a two-dimensional array of values, or a one-dimensional
// array of numerical vectors of one length whose element k is column k.
#pragma once
#include <cstdint>
#include <cstdlib>
#include "runtime/records/records.h"
#include "coef/coef_numtypes.h"

class t_cctx;
class t_tableau;
class t_idcommon;

// ---- machine matrices ----

// m as a zero-filled column-major block of doubles (kinds 9, 13, 14) or of
// complex doubles (10, 12, 15) that the caller frees with free; 0 after error
// 259 or 349 (not a numerical matrix, a step other than 1), 282 (not numbers)
// or 359 (too many entries).
int dim2matrixlapack(t_cctx* cctx, const t_tableau* m, void** buffer, int* rows, int* cols, short* kind);
// The same for a square array: its order in n, null after the conversion's
// errors or error nonsquare.
void* dim2squarelapack(t_cctx* cctx, const t_tableau* m, int& n, short& kind, int nonsquare);
// m as a square block: its doubles read as they are when it holds doubles
// alone (row by row for an array of numbers: rowmajor), else the conversion
// above (column by column). Null after the errors of the conversion or error
// nonsquare.
void* matrix_squareblock(t_cctx* cctx, const t_tableau* m, int& n, short& kind, int nonsquare, bool& rowmajor);
// The n x a column-major block src (leading dimension a) as an array 1..n x
// 1..a of numbers when ndim is 2, else as a one-dimensional array 1..n of
// vectors, vector i holding src[a*i .. a*i + a - 1].
t_tableau* matrixlapackdbl2dim(const double* src, int n, int a, int ndim);
t_tableau* matrixlapackzdbl2dim(const complexe* src, int n, int a, int ndim);

// A matrix of doubles or complex doubles in one block that it owns: column by
// column, or row by row when read from an array of numbers in its storage
// order (the BLAS then reads it as the transpose).
struct t_machmatrix {
  void* data = nullptr;
  int32_t rows = 0, cols = 0;
  bool cplx = false;
  bool rowmajor = false;
  // data is a compact array's own block, read in place and never freed here
  bool borrowed = false;
  t_machmatrix() = default;
  ~t_machmatrix() {
    if (!borrowed) std::free(data);
  }
  // Owns its data from then on (a copy of a borrowed block); false when the
  // memory could not be had (run-time error 375 or 436).
  bool own();
  t_machmatrix(const t_machmatrix&) = delete;
  t_machmatrix& operator=(const t_machmatrix&) = delete;
};
// m as a machine matrix when it is one: an array of one or two dimensions
// (step 1) whose elements are all constants holding a double, a complex
// double or zero (a one-dimensional array being one column), read without
// converting them, or a one-dimensional array of vectors of doubles or
// complex doubles of one length; a compact array lends its own block. cplx
// asks for complex doubles whatever the elements. False otherwise, with nothing reported unless the block could
// not be had (run-time error 375 or 436). The elements are read in blocks on
// the scheduler.
bool matrix_machine_read(t_cctx* cctx, const t_tableau* m, t_machmatrix& out, bool cplx);
// The same matrix in complex doubles.
void matrix_machine_widen(t_machmatrix& m);
// Every element of r (in storage order) a new constant from the block of
// doubles or complex doubles; every element of a one-dimensional r a new
// vector of len values from the block's columns.
bool matrix_machine_makenumbers(t_cctx* cctx, t_tableau* r, const void* block, bool cplx);
void matrix_machine_makevectors(t_cctx* cctx, t_tableau* r, const void* block, uint32_t len, bool cplx);

// ---- eigen problems, always in doubles ----

// Whether the numeric mode is not the double mode: eigen problems then lose
// precision.
bool matrix_eigenv_iscomputation_usingdbl(t_cctx* cctx);
// The eigenvalues 1..n in LAPACK's order, or null after an error.
t_tableau* matrix_eigenvalues(t_cctx* cctx, const t_tableau* m);
// The right eigenvectors as the columns of an array 1..n x 1..n and, when
// values is not null, the eigenvalues; false after an error.
bool matrix_eigenvector(t_cctx* cctx, const t_tableau* m, t_tableau** vectors, t_tableau** values);

// ---- 1-based coefficient matrices ----

// An n x n matrix of coefficients a[i][j], 1 <= i, j <= n, in one zero-filled
// block of (n+1) x (n+1) with n+1 row pointers; row 0 and column 0 are never
// used. It owns its cells.
class t_coefmatrix {
 public:
  explicit t_coefmatrix(int n);
  ~t_coefmatrix();
  t_coefmatrix(const t_coefmatrix&) = delete;
  t_coefmatrix& operator=(const t_coefmatrix&) = delete;
  coef** rows() { return m_rows; }
  coef* operator[](int i) { return m_rows[i]; }
  int order() const { return m_n; }

 private:
  int m_n;
  coef* m_block;
  coef** m_rows;
};

// tableau_check of m as a matrix of values; after error 349 (an empty
// element) or 259 a temporary m is released and false returned.
bool matrix_checkvalues(t_tableau* m, int temp, short& kind, int32_t& rows, int32_t& cols);
// Whether c is exactly zero: the zero kind or the double 0.0.
bool matrix_coef_exactzero(const coef& c);
// Fills a from the elements of m (rows x rows), each in the numeric mode:
// series, variables and constants in storage order, vector e as column e + 1.
// False after error 516 (naming the operation) for an element of another kind.
bool matrix_fillcoef(t_cctx* cctx, const t_tableau* m, t_coefmatrix& a, const char* operation);

// LU decomposition in place (Crout, implicit partial pivoting): 1 and the
// exchanges indx[1..n] with the parity *d (owned), or 0 for an exactly zero
// row or pivot.
int ludcmp(t_cctx* cctx, coef** a, int n, int* indx, coef* d);
// Solves A x = b in place with a and indx from ludcmp; b[1..n].
void lubksb(coef** a, int n, int* indx, coef* b);

// ---- product, inverse ----

// 1 when a . b is defined: at most two dimensions of step 1, inner counts
// equal, every element a series, a variable or a constant.
int s_matrix_check_size_mul(const t_tableau* a, const t_tableau* b);
// a . b with the index ranges of a's rows and b's columns; null after error
// 303 or an element's error. Temporary operands are released.
t_tableau* matrix_multiplication(t_cctx* cctx, t_tableau* a, int atemp, t_tableau* b, int btemp);
// a . b on machine matrices or vectors: when an operand is an array of
// vectors (the matrix whose columns they are), or when both hold doubles or
// complex doubles alone in the double mode without cleaning. done is false
// when the pair is left to the element-by-element product; otherwise the
// result, which holds vectors when an operand does (unless b is one column of
// numbers), or null after an error (303 for shapes that do not match).
t_tableau* matrix_multiplication_machine(t_cctx* cctx, const t_tableau* a, const t_tableau* b, bool& done);
// The inverse (LAPACK in the double mode, LU on coefficients otherwise), with
// the index ranges of m; null after an error. A temporary m is released, or
// reused as the result.
t_tableau* matrix_inverse(t_cctx* cctx, t_tableau* m, int temp);
t_tableau* matrix_inverse_lapack(t_cctx* cctx, t_tableau* m, int temp);
t_tableau* matrix_inverse_recipes(t_cctx* cctx, t_tableau* m, int temp);

// ---- determinants ----

// The determinant of m by the method ("interpol_modular", "interpol",
// "minor", "sparsebareiss", "bareiss"; null or any other text: the default),
// a new coefficient; zero with the error flag set after an error. A
// temporary m is released.
coef matrix_det(t_cctx* cctx, t_tableau* m, int temp, const char* method);
coef matrix_det_lapack(t_cctx* cctx, t_tableau* m, int temp);
// The determinant of the column-major (or row-major: the transpose's is the
// same) block of order n by LAPACK's LU; the block is freed.
coef matrix_det_block(void* buf, int n, short kind);
coef matrix_det_recipes(t_cctx* cctx, t_tableau* m, int temp, const char* method);
// Fraction-free elimination of a (consumed in place); entries are converted to
// the context's representation first.
coef matrix_detgaussbareiss(t_cctx* cctx, coef** a, int n);
coef matrix_detgaussbareiss_num(t_cctx* cctx, coef** a, int n);
coef matrix_detgaussbareiss_poly(t_cctx* cctx, coef** a, int n);
coef matrix_detsparsebareiss_static(t_cctx* cctx, coef** a, int n);
coef matrix_detsparsebareiss_poly(t_cctx* cctx, coef** a, int n);
coef matrix_detsparsebareiss_lowerband(t_cctx* cctx, coef** a, int n, int band);
bool matrix_istridiagonal(coef** a, int n);
coef matrix_dettridiagonal(t_cctx* cctx, coef** a, int n);
bool matrix_islowerband(coef** a, int n, int& band);

// The recipes of series matrices that the algebra above this layer owns: the
// expansion in minors of the 1-based matrix a (only read), and
// evaluation-interpolation over the integers or modulo primes, which read m and
// decline (false) for entries they do not take, so that the next method runs.
// The algebra's start-up sets the cells; until then "minor" reports error 473
// and both evaluation recipes decline.
typedef coef (*t_matrix_detminor_fn)(t_cctx* cctx, coef** a, int n);
typedef bool (*t_matrix_detinterpol_fn)(t_cctx* cctx, const t_tableau* m, int n, coef* det);
struct t_matrix_detrecipes {
  t_matrix_detminor_fn minor;
  t_matrix_detinterpol_fn interpol;
  t_matrix_detinterpol_fn interpol_modular;
  // The determinant of the n x n integers a[i n + j], row after row, a null
  // entry a zero (only read): true with det set; until the algebra sets it,
  // it declines, and LU on coefficients gives the value.
  bool (*integer)(t_cctx* cctx, const __mpz_struct* const* a, int n, coef* det);
};
t_matrix_detrecipes& matrix_detrecipes();
