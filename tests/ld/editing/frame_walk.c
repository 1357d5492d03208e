/* Does what an unwinder does with the search table, and exits with the number of functions that it lists. */

struct line {
  int code, fde;
};
struct header {
  unsigned char version, encodings[3];
  int frames;
  unsigned count;
  struct line table[];
};
extern const struct header frame_header;

int used(int);

int main(void) {
  const char *base = (const char *)&frame_header;
  const int *first_cie = (const int *)((const char *)&frame_header.frames + frame_header.frames);
  int found = 0;
  for (unsigned i = 0; i < frame_header.count; ++i) {
    const struct line *line = &frame_header.table[i];
    const int *fde = (const int *)(base + line->fde);
    if (i != 0 && line->code <= line[-1].code) return 101;
    if ((const char *)&fde[2] + fde[2] != base + line->code) return 102;
    if ((const char *)&fde[1] - fde[1] != (const char *)first_cie) return 103;
    found += base + line->code == (const char *)main || base + line->code == (const char *)used;
  }
  return found == 2 ? used(frame_header.count) : 104;
}
