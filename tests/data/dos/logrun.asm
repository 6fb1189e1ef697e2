; Appends its command tail and CR LF to PELMARO.LOG in the current folder,
; then ends with exit code 0. Tests run it in DOSBox as a game and as a
; setup program and read the log to see what ran, with which words, in
; which order.
        org 100h

start:
        mov ax, 3D01h           ; open PELMARO.LOG for writing
        mov dx, logName
        int 21h
        jnc opened
        mov ah, 3Ch             ; missing: create it
        xor cx, cx
        mov dx, logName
        int 21h
        jc finish
opened:
        mov bx, ax
        mov ax, 4202h           ; to the end of the file
        xor cx, cx
        xor dx, dx
        int 21h

        mov si, 81h             ; the command tail, without leading blanks
        xor cx, cx
        mov cl, [80h]
skipBlanks:
        jcxz writeTail
        cmp byte [si], ' '
        jne writeTail
        inc si
        dec cx
        jmp skipBlanks
writeTail:
        jcxz writeEnd
        mov ah, 40h
        mov dx, si
        int 21h
writeEnd:
        mov ah, 40h
        mov cx, 2
        mov dx, lineEnd
        int 21h
        mov ah, 3Eh             ; close
        int 21h
finish:
        mov ax, 4C00h
        int 21h

logName db 'PELMARO.LOG', 0
lineEnd db 13, 10
