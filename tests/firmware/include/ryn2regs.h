/*
 * RYN2 family firmware header: the registers the TARV routine writes. External-memory registers
 * are declared at their addresses; the auto-pointer and port output-enable registers are special
 * function registers.
 */
#ifndef RYN2REGS_H
#define RYN2REGS_H

#include "ryn2.h"

/* Interface configuration. */
__xdata __at(0xE600) volatile BYTE IFCONFIG;

/* Port configuration: alternate functions carrying the TARV address lines. */
__xdata __at(0xE610) volatile BYTE PORTCCFG;
__xdata __at(0xE611) volatile BYTE PORTECFG;

/* Auto-pointer data registers: reading EXTAUTODAT1 reads through pointer 1, writing EXTAUTODAT2
 * writes through pointer 2. */
__xdata __at(0xE67B) volatile BYTE EXTAUTODAT1;
__xdata __at(0xE67C) volatile BYTE EXTAUTODAT2;

/* TARV configuration. */
__xdata __at(0xE680) volatile BYTE TARVWFSELECT;
__xdata __at(0xE681) volatile BYTE TARVIDLECS;
__xdata __at(0xE682) volatile BYTE TARVIDLECTL;
__xdata __at(0xE683) volatile BYTE TARVCTLCFG;
__xdata __at(0xE684) volatile BYTE TARVADRH;
__xdata __at(0xE685) volatile BYTE TARVADRL;
__xdata __at(0xE686) volatile BYTE TARVREADYCFG;
__xdata __at(0xE687) volatile BYTE TARVREADYSTAT;
__xdata __at(0xE688) volatile BYTE TARVABORT;

/* Flow state of the running waveform. */
__xdata __at(0xE6A0) volatile BYTE FLOWSTATE;
__xdata __at(0xE6A1) volatile BYTE FLOWLOGIC;
__xdata __at(0xE6A2) volatile BYTE FLOWEQ0CTL;
__xdata __at(0xE6A3) volatile BYTE FLOWEQ1CTL;
__xdata __at(0xE6A4) volatile BYTE FLOWHOLDOFF;
__xdata __at(0xE6A5) volatile BYTE FLOWSTB;
__xdata __at(0xE6A6) volatile BYTE FLOWSTBEDGE;
__xdata __at(0xE6A7) volatile BYTE FLOWSTBHPERIOD;

/* Special function registers. */
__sfr __at(0xC4) OEC;          /* port C output enables */
__sfr __at(0xC5) OEE;          /* port E output enables */
__sfr __at(0xC6) AUTOPTRH1;    /* auto-pointer 1, high byte */
__sfr __at(0xC7) AUTOPTRL1;    /* auto-pointer 1, low byte */
__sfr __at(0xC9) AUTOPTRH2;    /* auto-pointer 2, high byte */
__sfr __at(0xCA) AUTOPTRL2;    /* auto-pointer 2, low byte */
__sfr __at(0xCB) AUTOPTRSETUP; /* bit 0 enable, bit 1 increment 1, bit 2 increment 2 */

#endif /* RYN2REGS_H */
