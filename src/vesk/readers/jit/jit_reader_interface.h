/* The interface between the debugger and a reader plug-in for code that a program compiles at run time. A plug-in is
   a shared library exporting `vesk_init_reader`, which returns its table of functions; the debugger hands it each
   registered object image and asks it to unwind frames of that code, and the plug-in answers through the call-backs
   given to it. The layout is C's, as plug-ins may be written in C: it never changes within a reader version. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this interface; a plug-in's table must carry it. */
#define VESK_READER_INTERFACE_VERSION 1

typedef unsigned long long VESK_CORE_ADDR;

enum vesk_status { VESK_FAIL = 0, VESK_SUCCESS = 1 };

/* What the debugger builds from the reader's description: seen by the reader only as pointers. */
struct vesk_object;
struct vesk_symtab;
struct vesk_block;
struct vesk_symbol_callbacks;
struct vesk_unwind_callbacks;
struct vesk_reader_funcs;

struct vesk_line_mapping {
  int line;
  VESK_CORE_ADDR pc;
};

typedef struct vesk_object *(vesk_object_open)(struct vesk_symbol_callbacks *cb);
typedef struct vesk_symtab *(vesk_symtab_open)(struct vesk_symbol_callbacks *cb, struct vesk_object *object,
                                               const char *file_name);
typedef struct vesk_block *(vesk_block_open)(struct vesk_symbol_callbacks *cb, struct vesk_symtab *symtab,
                                             struct vesk_block *parent, VESK_CORE_ADDR begin, VESK_CORE_ADDR end,
                                             const char *name);
typedef void(vesk_symtab_close)(struct vesk_symbol_callbacks *cb, struct vesk_symtab *symtab);
typedef void(vesk_object_close)(struct vesk_symbol_callbacks *cb, struct vesk_object *object);
typedef void(vesk_symtab_add_line_mapping)(struct vesk_symbol_callbacks *cb, struct vesk_symtab *symtab, int nlines,
                                           struct vesk_line_mapping *lines);
typedef enum vesk_status(vesk_target_read)(VESK_CORE_ADDR address, void *buffer, int length);

struct vesk_symbol_callbacks {
  vesk_object_open *object_open;
  vesk_symtab_open *symtab_open;
  vesk_block_open *block_open;
  vesk_symtab_close *symtab_close;
  vesk_object_close *object_close;
  vesk_symtab_add_line_mapping *line_mapping_add;
  vesk_target_read *target_read;
  void *priv_data;
};

/* A register's value: `size` bytes in `value`, stored after the record; `free` releases the record. */
struct vesk_reg_value {
  int size;
  int defined;
  void (*free)(struct vesk_reg_value *);
  unsigned char value[1];
};

struct vesk_frame_id {
  VESK_CORE_ADDR code_address;
  VESK_CORE_ADDR stack_address;
};

typedef struct vesk_reg_value *(vesk_unwind_reg_get)(struct vesk_unwind_callbacks *cb, int regnum);
typedef void(vesk_unwind_reg_set)(struct vesk_unwind_callbacks *cb, int regnum, struct vesk_reg_value *val);

struct vesk_unwind_callbacks {
  vesk_unwind_reg_get *reg_get;
  vesk_unwind_reg_set *reg_set;
  vesk_target_read *target_read;
  void *priv_data;
};

typedef enum vesk_status(vesk_read_debug_info)(struct vesk_reader_funcs *self, struct vesk_symbol_callbacks *cb,
                                               void *memory, long memory_sz);
typedef enum vesk_status(vesk_unwind_frame)(struct vesk_reader_funcs *self, struct vesk_unwind_callbacks *cb);
typedef struct vesk_frame_id(vesk_get_frame_id)(struct vesk_reader_funcs *self, struct vesk_unwind_callbacks *cb);
typedef void(vesk_destroy_reader)(struct vesk_reader_funcs *self);

struct vesk_reader_funcs {
  int reader_version;
  void *priv_data;
  vesk_read_debug_info *read;
  vesk_unwind_frame *unwind;
  vesk_get_frame_id *get_frame_id;
  vesk_destroy_reader *destroy;
};

/* The one symbol a plug-in exports. */
struct vesk_reader_funcs *vesk_init_reader(void);

#ifdef __cplusplus
}
#endif
