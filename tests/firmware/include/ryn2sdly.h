/*
 * RYN2 family firmware header: the synchronisation delay that must precede a write to a register
 * of the interface clock domain when the processor runs from another clock.
 */
#ifndef RYN2SDLY_H
#define RYN2SDLY_H

/* Four instruction cycles, enough for the slowest interface clock against the fastest CPU clock. */
#define SYNCDELAY __asm__("nop\n\tnop\n\tnop\n\tnop")

#endif /* RYN2SDLY_H */
