// Writes a 1500-byte table from code memory to external RAM, so that the program image is longer
// than one EEPROM block.
#define TABLE_SIZE 1500

static const unsigned char __code table[TABLE_SIZE] = {
#define B(x) ((unsigned char)((x)&0xFF))
#define ROW(n)                                                                                     \
    B(n), B((n) ^ 0x5A), B((n) + 3), B(0xFF - (n)), B((n)*7), B((n) >> 1), B((n) | 0x80),          \
        B((n)&0x0F), B((n) + 0x40), B((n)-1)
#define ROWS10(n)                                                                                  \
    ROW(n), ROW(n + 1), ROW(n + 2), ROW(n + 3), ROW(n + 4), ROW(n + 5), ROW(n + 6), ROW(n + 7),    \
        ROW(n + 8), ROW(n + 9)
    ROWS10(0),   ROWS10(10),  ROWS10(20),  ROWS10(30),  ROWS10(40),
    ROWS10(50),  ROWS10(60),  ROWS10(70),  ROWS10(80),  ROWS10(90),
    ROWS10(100), ROWS10(110), ROWS10(120), ROWS10(130), ROWS10(140)};

static __xdata unsigned char copy[TABLE_SIZE];

void main(void) {
    for (unsigned int i = 0; i < TABLE_SIZE; ++i) {
        copy[i] = table[i];
    }
    for (;;) {
    }
}
