; ------------------------------------------------------------------------------------------------
; External-RAM loader of HEXPACK's -E boot images.
;
; The boot ROM loads this routine at 0x1E00 together with a jump to it at 0x0000 and releases the
; processor from reset. The routine reads the firmware blocks stored after the first 512 bytes of
; the serial EEPROM, copies each block into external RAM with MOVX, and starts the program by
; jumping to its reset vector at address 0000.
;
; Two-wire bus, driven in software on two pins of port 1. The port pins are quasi-bidirectional:
; writing 1 releases the line to its pull-up resistor, so both lines act as open-drain outputs and
; can be read back.
;     SCL   P1.0   bus clock (a slave may stretch it; the routine waits while it is held low)
;     SDA   P1.1   bus data
; EEPROM: bus address 0x50 (0xA0 to write, 0xA1 to read), two address bytes high byte first,
; sequential read.
;
; Block format in the EEPROM, from address 0x0200 on:
;     length high, length low, address high, address low, then `length' data bytes.
; The block whose length has bit 15 set (the release-reset block) ends the list; it is not
; copied, the routine reads its first two bytes, ends the read and starts the program.
;
; Registers: R2 bit counter, R3 delay counter, R6:R7 bytes left in the current block, DPTR next
; external-RAM address, F0 the acknowledge bit to send. Only register bank 0 and the stack at
; 0x30 are used.
; ------------------------------------------------------------------------------------------------
        .module EepromLoader

SCL     = 0x90                  ; bit address of P1.0
SDA     = 0x91                  ; bit address of P1.1
EE_WR   = 0xA0                  ; EEPROM bus address, write
EE_RD   = 0xA1                  ; EEPROM bus address, read
FIRST_HI = 0x02                 ; EEPROM address of the first block: 0x0200
FIRST_LO = 0x00
HALF_BIT = 30                   ; delay loop count for half a bus clock period (about 60 cycles)

        .area LOADER (ABS)
        .org 0x1E00

loader:
        clr     ea              ; no interrupt handler exists before the program is loaded
        mov     psw,#0          ; register bank 0
        mov     sp,#0x2F        ; stack from 0x30 upwards

; A slave left in the middle of a read (a reset during a transfer) may hold SDA low: nine clock
; pulses with SDA released let it finish its byte, the STOP below then frees the bus.
        setb    SDA
        mov     r2,#9
recover:
        acall   scl_high
        clr     SCL
        acall   delay
        djnz    r2,recover

; Set the EEPROM's address counter to the first block and start a sequential read. A missing
; acknowledge (the EEPROM is still busy) starts the sequence again.
address:
        acall   bus_stop
        acall   bus_start
        mov     a,#EE_WR
        acall   bus_send
        jc      address
        mov     a,#FIRST_HI
        acall   bus_send
        jc      address
        mov     a,#FIRST_LO
        acall   bus_send
        jc      address
        acall   bus_start       ; repeated START, now reading
        mov     a,#EE_RD
        acall   bus_send
        jc      address

; One block: its length and address, then its bytes into external RAM.
block:
        acall   read_ack        ; length, high byte
        mov     r6,a
        jb      acc.7,release   ; bit 15 set: the release-reset block ends the list
        acall   read_ack        ; length, low byte
        mov     r7,a
        acall   read_ack        ; address, high byte
        mov     dph,a
        acall   read_ack        ; address, low byte
        mov     dpl,a
copy:
        mov     a,r6
        orl     a,r7
        jz      block           ; block done
        acall   read_ack
        movx    @dptr,a
        inc     dptr
        mov     a,r7            ; R6:R7 - 1
        jnz     copy_low
        dec     r6
copy_low:
        dec     r7
        sjmp    copy

; The last byte of a read is answered with a NACK, then STOP ends the transfer.
release:
        setb    c
        acall   bus_read        ; length, low byte, of the release-reset block
        acall   bus_stop
        ljmp    0x0000          ; reset vector of the loaded program

; ---- two-wire bus primitives; each returns with SCL low unless stated otherwise ----------------

; START, or repeated START: SDA falls while SCL is high.
bus_start:
        setb    SDA
        acall   scl_high
        clr     SDA
        acall   delay
        clr     SCL
        sjmp    delay

; STOP: SDA rises while SCL is high. Leaves both lines released (bus idle).
bus_stop:
        clr     SCL
        clr     SDA
        acall   delay
        acall   scl_high
        setb    SDA
        sjmp    delay

; Sends A, most significant bit first. Returns C = 1 when the slave did not acknowledge.
bus_send:
        mov     r2,#8
send_bit:
        rlc     a
        mov     SDA,c
        acall   scl_high
        clr     SCL
        acall   delay
        djnz    r2,send_bit
        setb    SDA             ; release SDA for the slave's acknowledge
        acall   scl_high
        mov     c,SDA
        clr     SCL
        sjmp    delay

; Reads a byte into A and acknowledges it: more bytes follow.
read_ack:
        clr     c
; Reads a byte into A, most significant bit first, and answers with C (0 acknowledge, 1 NACK).
bus_read:
        mov     f0,c
        setb    SDA
        mov     r2,#8
read_bit:
        acall   scl_high
        mov     c,SDA
        rlc     a
        clr     SCL
        acall   delay
        djnz    r2,read_bit
        mov     c,f0
        mov     SDA,c
        acall   scl_high
        clr     SCL
        setb    SDA
        sjmp    delay

; Releases SCL, waits while a slave holds it low, then waits half a bit time. Leaves SCL high.
scl_high:
        setb    SCL
        jnb     SCL,.
; Half a bus clock period.
delay:
        mov     r3,#HALF_BIT
        djnz    r3,.
        ret

; The loader takes exactly 408 bytes (0x1E00..0x1F97); the rest is zero.
        .org 0x1E00 + 407
        .db     0
