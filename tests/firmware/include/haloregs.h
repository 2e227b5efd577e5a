/*
 * RYN family firmware header: the chip's external-memory control registers used by TARV firmware
 * (interface configuration, port set-up, the INT4 interrupt group).
 */
#ifndef HALOREGS_H
#define HALOREGS_H

#include "halousb.h"

__xdata __at(0x7810) volatile BYTE INT4SETUP; /* INT4 source selection */
__xdata __at(0x7811) volatile BYTE PORTSETUP; /* bit 0: special function registers for ports */
__xdata __at(0x7812) volatile BYTE IFCONFIG;  /* interface clock, mode and bus width */
__xdata __at(0x7813) volatile BYTE ABSETUP;   /* address bus set-up */
__xdata __at(0x7814) volatile BYTE GENIE;     /* TARV interrupt enables */
__xdata __at(0x7815) volatile BYTE GENIRQ;    /* TARV interrupt requests */

/* INT4SETUP fields. */
#define INT4SFC 0x02       /* INT4 from a special function of the chip */
#define INT4_INTERNAL 0x01 /* INT4 source is internal */

#endif /* HALOREGS_H */
