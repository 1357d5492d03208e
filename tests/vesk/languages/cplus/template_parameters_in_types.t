Inside a class template instance, ptype names the types that a template parameter stands for by the parameter, and
keeps the qualifiers that the member adds to it: `static const int capacity` of Buf<int, 4> is `static const T`. A
parameter that is itself const, as in Cell<const char>, takes in the member's const, and names no member that lacks a
qualifier it has, at the top or below a pointer; /r prints the types as they are.

  $ cat > tmpl.cc <<'EOF'
  > template <class T, int N> struct Buf {
  >   static const int capacity;
  >   T items[N];
  >   const T *last;
  >   volatile T seen;
  >   unsigned used;
  >   void push(T v) { items[used] = v; last = &items[used++]; seen = v; }
  > };
  > template <class T, int N> const int Buf<T, N>::capacity = N;
  > template <class T> struct Cell { T value; const T other; };
  > Buf<int, 4> buf;
  > Cell<const char> cell = {'a', 'b'};
  > template <class T> struct Wrap { T a; int b; const int c; };
  > template <class T> struct Text { T p; char *q; const char *r; };
  > Wrap<const int> wrap = {1, 2, 3};
  > Text<const char *> text;
  > int main() { buf.push(7); return cell.value == 'a' ? 0 : 1; }
  > EOF
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g tmpl.cc -o tmpl
  $ sparc-qel-elf-vesk -nx -q -batch tmpl -ex 'ptype cell' -ex 'ptype wrap' -ex 'ptype text' \
  >   -ex 'break Buf<int, 4>::push' \
  >   -ex 'target remote | leon3-monitor tmpl' -ex 'continue' -ex 'ptype *this' -ex 'ptype/r *this' 2>&1 \
  >   | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  type = struct Cell<char const> [with T = const char] {
      T value;
      T other;
  }
  type = struct Wrap<int const> [with T = const int] {
      T a;
      int b;
      T c;
  }
  type = struct Text<char const*> [with T = const char *] {
      T p;
      char *q;
      T r;
  }
  Breakpoint 1 at ADDR: file tmpl.cc, line 7.
  0x00000000 in ?? ()
  
  Breakpoint 1, Buf<int, 4>::push (this=ADDR <buf>, v=7) at tmpl.cc:7
  7\t  void push(T v) { items[used] = v; last = &items[used++]; seen = v; } (esc)
  type = struct Buf<int, 4> [with T = int] {
    public:
      static const T capacity;
      T items[4];
      const T *last;
      volatile T seen;
      unsigned int used;
  
      void push(T);
  }
  type = struct Buf<int, 4> {
    public:
      static const int capacity;
      int items[4];
      const int *last;
      volatile int seen;
      unsigned int used;
  
      void push(int);
  }
