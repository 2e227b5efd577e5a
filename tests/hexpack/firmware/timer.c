// Counts timer-0 overflows in an interrupt and shows the count on port 1. The interrupt vector
// leaves holes in the image between the reset vector, the timer vector and the code.
__sfr __at(0x90) P1;
__sfr __at(0x89) TMOD;
__sfr __at(0x8C) TH0;
__sbit __at(0x8C) TR0;
__sbit __at(0xA9) ET0;
__sbit __at(0xAF) EA;

static volatile unsigned char ticks;

// Identification tables at fixed addresses, one and two bytes apart: holes that compressed
// EEPROM blocks bridge.
__code __at(0x0400) const unsigned char version[3] = {1, 0, 2};
__code __at(0x0404) const unsigned char build[2] = {0x20, 0x26};
__code __at(0x0408) const unsigned char serial[4] = {0x12, 0x34, 0x56, 0x78};

void timer0_isr(void) __interrupt(1) {
    ++ticks;
    TH0 = 0x80;
}

void main(void) {
    TMOD = 0x01;
    TH0 = 0x80;
    ET0 = 1;
    EA = 1;
    TR0 = 1;
    for (;;) {
        P1 = ticks;
    }
}
