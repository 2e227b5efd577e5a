/*
 * RYN family firmware header: the interface configuration, port set-up and INT4 registers the
 * TARV routine writes.
 */
#ifndef HALOREGS_H
#define HALOREGS_H

#include "halousb.h"

__xdata __at(0x7810) volatile unsigned char INT4SETUP; /* INT4 source selection */
__xdata __at(0x7811) volatile unsigned char PORTSETUP; /* bit 0: port special functions */
__xdata __at(0x7812) volatile unsigned char IFCONFIG;  /* interface clock and mode */
__xdata __at(0x7813) volatile unsigned char ABSETUP;   /* address bus set-up */

/* INT4SETUP fields. */
#define INT4SFC 0x02       /* INT4 from a special function of the chip */
#define INT4_INTERNAL 0x01 /* INT4 source is internal */

#endif /* HALOREGS_H */
