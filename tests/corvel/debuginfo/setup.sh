# Short names for the tools, and a way to turn lines into stabs.
as() { sparc-qel-rtems4.11-as "$@"; }
ld() { sparc-qel-rtems4.11-ld "$@"; }
feyl() { sparc-qel-rtems4.11-feyl "$@"; }
trasker() { sparc-qel-rtems4.11-trasker "$@"; }

declarations() { feyl -g "$1" | tail -n +4; }
tags() { feyl -e "$1" | tr '\t' '~'; }

# stabs NAME: makes NAME.o, whose unit NAME.c has an N_LSYM entry for each line of the input.
stabs() { { echo ".stabs \"$1.c\",100,0,0,0"; sed 's/.*/.stabs "&",128,0,0,0/'; } | as -o "$1.o"; }

# ieee [-e] [-w RECORDS | -r RECORDS] OBJECT: the information of OBJECT through IEEE-695 records and back, printed as
# declarations or with -e as tags. No object format here carries those records, so a program of the tests does this.
ieee() { "$BUILD/tests/corvel/ieee-round-trip" "$@"; }
