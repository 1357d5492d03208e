/* The other file of thread_local.c: its own thread-local variables, and one of that file's reached from here. */
_Thread_local short elsewhere = -1234;
_Thread_local long long zero_elsewhere;

extern __thread int counter;

short *address_of_elsewhere(void) { return &elsewhere; }

int *address_of_counter(void) { return &counter; }

int add_elsewhere(int amount) { return elsewhere += amount; }
