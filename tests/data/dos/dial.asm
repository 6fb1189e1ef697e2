; Dials through the modem on COM1: sends its command tail (an AT command
; such as ATDT127.0.0.1:5000) and CR straight to the port (the BIOS would
; wait for a modem's handshake on every byte when there is none), waits
; about three seconds for the call to go through, then ends. Tests run it in
; DOSBox to see whether a game can reach the network.
        org 100h

start:
        mov ah, 0               ; COM1: 9600 baud, 8 bits, no parity, 1 stop
        mov al, 0E3h
        xor dx, dx
        int 14h
        mov dx, 3FCh            ; DTR and RTS: the modem listens
        mov al, 0Bh
        out dx, al

        mov si, 81h             ; the command tail, without leading blanks
        xor cx, cx
        mov cl, [80h]
skipBlanks:
        jcxz endLine
        cmp byte [si], ' '
        jne sendTail
        inc si
        dec cx
        jmp skipBlanks
sendTail:
        jcxz endLine
        lodsb
        call sendByte
        dec cx
        jmp sendTail
endLine:
        mov al, 13
        call sendByte

        mov ah, 0               ; wait about three seconds (55 timer ticks)
        int 1Ah
        mov bx, dx
        add bx, 55
waitTicks:
        mov ah, 0
        int 1Ah
        cmp dx, bx
        jb waitTicks

        mov ax, 4C00h
        int 21h

sendByte:
        push cx
        mov ah, al
        mov dx, 3FDh            ; wait (a while at most) for an empty transmitter
        mov cx, 0FFFFh
waitEmpty:
        in al, dx
        test al, 20h
        jnz transmit
        loop waitEmpty
transmit:
        mov al, ah
        mov dx, 3F8h
        out dx, al
        pop cx
        ret
