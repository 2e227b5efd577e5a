/*
 * RYN family firmware header: the TARV registers and the waveform descriptor memory.
 */
#ifndef RYN_H
#define RYN_H

#include "halousb.h"

__xdata __at(0x7820) volatile BYTE ABORT;       /* writing 0 aborts a running waveform */
__xdata __at(0x7821) volatile BYTE READY;       /* RDY sampling, internal ready, TCX */
__xdata __at(0x7822) volatile BYTE CTLOUTCFG;   /* CTL tri-state mode and open-drain bits */
__xdata __at(0x7823) volatile BYTE IDLE_CS;     /* data bus drive while idle */
__xdata __at(0x7824) volatile BYTE IDLE_CTLOUT; /* CTL levels while idle */
__xdata __at(0x7825) volatile BYTE WFSELECT;    /* waveform selection per transfer kind */
__xdata __at(0x7826) volatile BYTE TARVTCMSB;   /* transaction count, high byte */
__xdata __at(0x7827) volatile BYTE TARVTCLSB;   /* transaction count, low byte */
__xdata __at(0x7828) volatile BYTE TARVTRIG;    /* starts a transaction */

/* Waveform descriptor memory: four waveforms of 32 bytes. */
__xdata __at(0x7900) BYTE WFDESC[128];

#endif /* RYN_H */
