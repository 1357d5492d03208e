/* Multiplies 3 by 4 through a pointer and exits with 12. */
struct point { int x, y; };
int area(struct point *p) { return p->x * p->y; }
int main(void)
{
  struct point corner = {3, 4};
  return area(&corner);
}
