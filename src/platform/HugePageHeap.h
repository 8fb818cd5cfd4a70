#pragma once

// A program that keeps a long order list holds hundreds of megabytes in small blocks; where
// the kernel lends transparent huge pages only to memory that asks for them, the C library's
// heap is asked to, so that a load touches a few hundred large pages instead of a hundred
// thousand small ones. The C library reads that setting only when a process starts: the
// first start sets it and runs the program again, with the same arguments, in its place.
// Nothing changes where huge pages are always or never lent, or where the user set the
// heap's huge-page tuning already; when the program cannot run again it carries on as it is.
void UseHugePagesForHeap(char* Argv[]);
