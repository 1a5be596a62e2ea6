; Boot sector of the boot tests' other disks. It says on COM1 that it runs,
; with the BIOS drive number it was started with, and whether reading
; sector 0 of that drive gives back this very sector, that is whether the
; drive number names this disk. Then it halts.
;   CHAIN-MBR drive=80 reads-itself
bits 16
org 0x7C00

COM1      equ 0x3F8
BUFFER    equ 0x8000            ; sector 0 as read back
DRIVE     equ 0x0600            ; DL as the BIOS or the loader gave it

start:
        cli
        xor ax, ax
        mov ds, ax
        mov es, ax
        mov ss, ax
        mov sp, 0x7C00
        sti
        cld
        mov [DRIVE], dl         ; outside this sector, which is compared below

        ; 115200 8N1: divisor latch 1, then 8 data bits, no parity, 1 stop
        mov dx, COM1 + 3
        mov al, 0x80
        out dx, al
        mov dx, COM1
        mov al, 1
        out dx, al
        inc dx
        xor al, al
        out dx, al
        mov dx, COM1 + 3
        mov al, 0x03
        out dx, al

        mov si, banner
        call puts
        mov al, [DRIVE]
        call puthex

        mov ax, 0x0201          ; read one sector: cylinder 0, head 0, sector 1
        mov cx, 0x0001
        xor dh, dh
        mov dl, [DRIVE]
        mov bx, BUFFER
        int 0x13
        jc .another
        mov si, 0x7C00
        mov di, BUFFER
        mov cx, 256
        repe cmpsw
        jne .another
        mov si, itself
        jmp .report
.another:
        mov si, another
.report:
        call puts
.halt:
        cli
        hlt
        jmp .halt

; Writes the zero-ended text at SI.
puts:
        lodsb
        test al, al
        jz .done
        call putc
        jmp puts
.done:
        ret

; Writes AL as two hexadecimal digits.
puthex:
        push ax
        shr al, 4
        call .digit
        pop ax
        and al, 0x0F
.digit:
        add al, '0'
        cmp al, '9'
        jbe putc
        add al, 'a' - '9' - 1
        ; falls through

; Writes AL once the transmitter holds nothing.
putc:
        push ax
        mov dx, COM1 + 5
.wait:
        in al, dx
        test al, 0x20
        jz .wait
        pop ax
        mov dx, COM1
        out dx, al
        ret

banner  db "CHAIN-MBR drive=", 0
itself  db " reads-itself", 13, 10, 0
another db " reads-another-disk", 13, 10, 0

        times 510 - ($ - $$) db 0
        dw 0xAA55
