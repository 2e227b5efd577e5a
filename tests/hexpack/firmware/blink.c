// Toggles port 1 pin 0 with a busy-wait delay: the smallest useful program.
__sfr __at(0x90) P1;

static void wait(unsigned int n) {
    while (n--) {
        __asm__("nop");
    }
}

void main(void) {
    for (;;) {
        P1 ^= 0x01;
        wait(50000u);
    }
}
