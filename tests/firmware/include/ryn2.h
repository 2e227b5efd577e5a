/*
 * RYN2 family firmware header: basic types, the memory-space keywords and byte helpers.
 * Written for SDCC (-mmcs51).
 *
 * The addresses in these headers form a self-consistent map for compiling TARV sources; they are
 * this repository's own and not a data sheet.
 */
#ifndef RYN2_H
#define RYN2_H

/* The generated sources use the traditional keyword; SDCC spells it with underscores. */
#define xdata __xdata
#define code __code
#define data __data
#define idata __idata

typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef unsigned long DWORD;
typedef unsigned char BOOL;

#define TRUE 1
#define FALSE 0

/* High and low byte of a 16-bit value or an external-memory address. */
#define MSB(word) ((BYTE)(((WORD)(word)) >> 8))
#define LSB(word) ((BYTE)((WORD)(word)))

#endif /* RYN2_H */
