/*
 * RYN family firmware header for compiling generated TARV sources with SDCC (-mmcs51): the
 * memory-space keyword and the interrupt enable the TARV routine sets.
 *
 * These headers declare exactly the names the generated sources use, at addresses of this
 * repository's own choosing: they exist so that a real compiler can judge the generated C.
 */
#ifndef HALOUSB_H
#define HALOUSB_H

/* The generated sources use the traditional keyword; SDCC spells it with underscores. */
#define xdata __xdata

/* Enable of the INT4 interrupt group, which carries the TARV interrupt. */
__sbit __at(0xE8 + 2) EIEX4;

#endif /* HALOUSB_H */
