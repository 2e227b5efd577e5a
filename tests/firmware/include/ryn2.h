/*
 * RYN2 family firmware header for compiling generated TARV sources with SDCC (-mmcs51): the
 * memory-space keyword, the byte type and the address byte helpers.
 *
 * These headers declare exactly the names the generated sources use, at addresses of this
 * repository's own choosing: they exist so that a real compiler can judge the generated C.
 */
#ifndef RYN2_H
#define RYN2_H

/* The generated sources use the traditional keyword; SDCC spells it with underscores. */
#define xdata __xdata

typedef unsigned char BYTE;

/* High and low byte of an external-memory address. */
#define MSB(addr) ((BYTE)(((unsigned short)(addr)) >> 8))
#define LSB(addr) ((BYTE)((unsigned short)(addr)))

#endif /* RYN2_H */
