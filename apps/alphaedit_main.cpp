/*
 * Runs program_main for the family program_family() gives; its result becomes the exit status.
 */
#include "cli/front.h"

int main(int argc, char** argv) { return program_main(program_family(), argc, argv); }
