/*
 * RYN family firmware header: basic types, the memory-space keywords and the 8051 core special
 * function registers that TARV firmware uses. Written for SDCC (-mmcs51).
 *
 * The addresses in these headers form a self-consistent map for compiling TARV sources; they are
 * this repository's own and not a data sheet.
 */
#ifndef HALOUSB_H
#define HALOUSB_H

/* The generated sources use the traditional keyword; SDCC spells it with underscores. */
#define xdata __xdata
#define code __code
#define data __data
#define idata __idata

typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef unsigned char BOOL;

#define TRUE 1
#define FALSE 0

#define MSB(word) ((BYTE)(((WORD)(word)) >> 8))
#define LSB(word) ((BYTE)((WORD)(word)))

/* 8051 core special function registers. */
__sfr __at(0x81) SP;
__sfr __at(0x82) DPL;
__sfr __at(0x83) DPH;
__sfr __at(0x87) PCON;
__sfr __at(0x88) TCON;
__sfr __at(0x89) TMOD;
__sfr __at(0xA8) IE;
__sfr __at(0xB8) IP;
__sfr __at(0xD0) PSW;
__sfr __at(0xE0) ACC;
__sfr __at(0xF0) B;

/* Extended interrupt enables; bit 2 enables the INT4 group, which carries the TARV interrupt. */
__sfr __at(0xE8) EIE;
__sbit __at(0xE8 + 0) EIUSB;
__sbit __at(0xE8 + 1) EII2C;
__sbit __at(0xE8 + 2) EIEX4;
__sbit __at(0xE8 + 3) EIEX5;
__sbit __at(0xE8 + 4) EIEX6;

#endif /* HALOUSB_H */
