/*
 * RYN family firmware header: the TARV registers and the waveform descriptor memory.
 */
#ifndef RYN_H
#define RYN_H

#include "halousb.h"

__xdata __at(0x7820) volatile unsigned char ABORT;       /* writing 0 aborts a running waveform */
__xdata __at(0x7821) volatile unsigned char READY;       /* RDY sampling, internal ready, TCX */
__xdata __at(0x7822) volatile unsigned char CTLOUTCFG;   /* CTL tri-state mode, open drain */
__xdata __at(0x7823) volatile unsigned char IDLE_CS;     /* data bus drive while idle */
__xdata __at(0x7824) volatile unsigned char IDLE_CTLOUT; /* CTL levels while idle */
__xdata __at(0x7825) volatile unsigned char WFSELECT;    /* waveform per transfer kind */

/* Waveform descriptor memory: four waveforms of 32 bytes. */
__xdata __at(0x7900) unsigned char WFDESC[128];

#endif /* RYN_H */
