; Biscia: a snake game for DOS in 80x25 text mode.
;
; The arrow keys steer the snake, Esc quits, Space or Enter starts a new
; game after a crash. Every diamond eaten makes the snake one cell longer
; and counts one point. The best score is kept in BISCIA.SAV in the current
; folder (decimal digits and CR LF), so that it travels with the game.
;
; "BISCIA DEMO" plays by itself without waiting between moves, until five
; diamonds are eaten or the snake crashes, then saves the best score and
; ends: the game can be checked without a keyboard.
        org 100h

FIELD_W   equ 39                ; cells across; each cell is two columns
FIELD_H   equ 22                ; cells down, rows 2 to 23
BODY      equ 0ADBh             ; full block, light green
FOOD      equ 0C04h             ; diamond, light red
EMPTY     equ 0720h
WALL      equ 03B1h             ; shaded block, cyan
BAR       equ 1F20h             ; the title bar: white on blue
DEMO_GOAL equ 5
DEMO_MAX  equ 3000              ; moves before a demo gives up

start:
        cld
        mov byte [demo], 0
        mov byte [quit], 0
        mov si, 81h             ; "demo" anywhere in the command tail
        xor cx, cx
        mov cl, [80h]
findDemo:
        cmp cx, 4
        jb tailDone
        mov ax, [si]
        or ax, 2020h
        cmp ax, 'de'
        jne nextChar
        mov ax, [si+2]
        or ax, 2020h
        cmp ax, 'mo'
        jne nextChar
        mov byte [demo], 1
        jmp tailDone
nextChar:
        inc si
        dec cx
        jmp findDemo
tailDone:
        call loadBest
        mov ax, 0B800h
        mov es, ax
        mov ax, 0003h           ; 80x25 colour text, cleared
        int 10h
        mov ah, 01h             ; no cursor
        mov cx, 2000h
        int 10h
        mov word [seed], 1234h  ; the demo always plays the same game
        cmp byte [demo], 0
        jne newGame
        xor ah, ah              ; a person gets a new game every time
        int 1Ah
        mov [seed], dx

newGame:
        call drawBoard
        mov word [tailIdx], 0
        mov word [headIdx], 2
        mov byte [dir], 1
        mov byte [lastDir], 1
        mov word [score], 0
        mov word [moves], 0
        mov si, snake           ; three cells in the middle, heading right
        mov bx, 0B11h           ; row 11, cell 17
        mov cx, 3
initSnake:
        mov [si], bx
        mov ax, BODY
        call putCell
        inc bl
        add si, 2
        loop initSnake
        call placeFood
        call showScore

gameLoop:
        call waitTicks
        call readKeys
        cmp byte [quit], 0
        jne quitGame
        cmp byte [demo], 0
        je move
        inc word [moves]
        cmp word [moves], DEMO_MAX
        jae gameOver
        call autopilot
move:
        mov si, [headIdx]
        shl si, 1
        mov bx, [snake+si]
        call stepFrom
        mov al, [dir]
        mov [lastDir], al
        cmp bl, FIELD_W - 1     ; unsigned: also catches -1
        ja gameOver
        cmp bh, FIELD_H - 1
        ja gameOver
        call getCell
        mov byte [ate], 1
        cmp al, FOOD & 0FFh
        je advance
        mov byte [ate], 0
        cmp al, EMPTY & 0FFh
        jne gameOver
        push bx                 ; an ordinary move: the tail follows
        mov si, [tailIdx]
        shl si, 1
        mov bx, [snake+si]
        mov ax, EMPTY
        call putCell
        inc word [tailIdx]
        and word [tailIdx], 3FFh
        pop bx
advance:
        mov ax, [headIdx]
        inc ax
        and ax, 3FFh
        mov [headIdx], ax
        mov si, ax
        shl si, 1
        mov [snake+si], bx
        mov ax, BODY
        call putCell
        cmp byte [ate], 0
        je gameLoop
        inc word [score]
        call placeFood
        call showScore
        cmp byte [demo], 0
        je gameLoop
        cmp word [score], DEMO_GOAL
        jb gameLoop

gameOver:
        mov ax, [score]
        cmp ax, [best]
        jbe noRecord
        mov [best], ax
        call saveBest
noRecord:
        call showScore
        cmp byte [demo], 0
        jne quitGame
        mov si, overText
        mov di, (12 * 80 + 17) * 2
        mov ah, 4Eh             ; yellow on red
        call putText
        call flushKeys
waitAnswer:
        xor ah, ah
        int 16h
        cmp al, 1Bh
        je quitGame
        cmp al, ' '
        je newGame
        cmp al, 13
        je newGame
        jmp waitAnswer

quitGame:
        mov ax, 0003h
        int 10h
        mov ax, 4C00h
        int 21h

; Waits two timer ticks (about a ninth of a second); not in the demo.
waitTicks:
        cmp byte [demo], 0
        jne waitDone
        push es
        xor ax, ax
        mov es, ax
        mov bx, [es:046Ch]
waitMore:
        sti
        hlt
        mov ax, [es:046Ch]
        sub ax, bx
        cmp ax, 2
        jb waitMore
        pop es
waitDone:
        ret

; Takes at most one turn from the keyboard; Esc sets quit. A turn back onto
; the snake's own neck is ignored.
readKeys:
        mov ah, 01h
        int 16h
        jz keysDone
        xor ah, ah
        int 16h
        cmp al, 1Bh
        jne arrowKey
        mov byte [quit], 1
        ret
arrowKey:
        mov cl, 0
        cmp ah, 48h
        je turn
        mov cl, 1
        cmp ah, 4Dh
        je turn
        mov cl, 2
        cmp ah, 50h
        je turn
        mov cl, 3
        cmp ah, 4Bh
        je turn
        jmp readKeys
turn:
        mov al, [lastDir]
        add al, 2
        and al, 3
        cmp al, cl
        je readKeys
        mov [dir], cl
keysDone:
        ret

flushKeys:
        mov ah, 01h
        int 16h
        jz flushed
        xor ah, ah
        int 16h
        jmp flushKeys
flushed:
        ret

; The demo's pilot: towards the diamond across, then down or up, then
; straight on, then any way that is free.
autopilot:
        mov si, [headIdx]
        shl si, 1
        mov bx, [snake+si]
        mov [headPos], bx
        mov dx, [foodPos]
        mov di, choices
        cmp dl, bl
        je across
        mov al, 1
        ja acrossSet
        mov al, 3
acrossSet:
        mov [di], al
        inc di
across:
        cmp dh, bh
        je others
        mov al, 2
        ja downSet
        mov al, 0
downSet:
        mov [di], al
        inc di
others:
        mov al, [dir]
        mov [di], al
        mov word [di+1], 0100h
        mov word [di+3], 0302h
        add di, 5
        mov [choicesEnd], di
        mov si, choices
tryChoice:
        cmp si, [choicesEnd]
        jae pilotDone
        mov al, [si]
        inc si
        mov ah, [lastDir]
        add ah, 2
        and ah, 3
        cmp al, ah
        je tryChoice
        mov [dir], al
        push si
        mov bx, [headPos]
        call stepFrom
        pop si
        cmp bl, FIELD_W - 1
        ja tryChoice
        cmp bh, FIELD_H - 1
        ja tryChoice
        push si
        call getCell
        pop si
        cmp al, EMPTY & 0FFh
        je pilotDone
        cmp al, FOOD & 0FFh
        jne tryChoice
pilotDone:
        ret

; bx: the cell one step from bx in direction [dir].
stepFrom:
        mov al, [dir]
        xor ah, ah
        mov si, ax
        add bl, [stepX+si]
        add bh, [stepY+si]
        ret

; di: the screen offset of cell bx (bl across, bh down).
cellOffset:
        push ax
        mov al, bh
        add al, 2
        mov ah, 80
        mul ah
        mov di, ax
        mov al, bl
        xor ah, ah
        shl ax, 1
        inc ax
        add di, ax
        shl di, 1
        pop ax
        ret

; al: the character in cell bx.
getCell:
        call cellOffset
        mov al, [es:di]
        ret

; Writes ax (attribute and character) into both columns of cell bx.
putCell:
        call cellOffset
        mov [es:di], ax
        mov [es:di+2], ax
        ret

placeFood:
        call random
        xor dx, dx
        mov cx, FIELD_W
        div cx
        mov bl, dl
        call random
        xor dx, dx
        mov cx, FIELD_H
        div cx
        mov bh, dl
        call getCell
        cmp al, EMPTY & 0FFh
        jne placeFood
        mov ax, FOOD
        call putCell
        mov [foodPos], bx
        ret

random:
        mov ax, [seed]
        mov dx, 25173
        mul dx
        add ax, 13849
        mov [seed], ax
        xchg al, ah
        ret

drawBoard:
        xor di, di
        mov ax, BAR
        mov cx, 80
        rep stosw
        mov ax, EMPTY
        mov cx, 80 * 24
        rep stosw
        mov ax, WALL
        mov di, 80 * 2
        mov cx, 80
        rep stosw
        mov di, 24 * 80 * 2
        mov cx, 80
        rep stosw
        mov di, 2 * 80 * 2
        mov cx, FIELD_H
side:
        mov [es:di], ax
        mov [es:di+158], ax
        add di, 160
        loop side
        mov si, titleText
        mov di, 2 * 2
        mov ah, 1Fh
        call putText
        ret

showScore:
        mov ax, [score]
        mov di, 30 * 2
        call putNumber
        mov ax, [best]
        mov di, 44 * 2
        call putNumber
        ret

; Four digits of ax at screen offset di, yellow on blue.
putNumber:
        add di, 6
        mov cx, 4
        mov bx, 10
nextDigit:
        xor dx, dx
        div bx
        add dl, '0'
        mov dh, 1Eh
        mov [es:di], dx
        sub di, 2
        loop nextDigit
        ret

; The zero-ended text at si, attribute ah, from screen offset di.
putText:
        lodsb
        or al, al
        jz textDone
        stosw
        jmp putText
textDone:
        ret

loadBest:
        mov word [best], 0
        mov ax, 3D00h
        mov dx, saveName
        int 21h
        jc loaded
        mov bx, ax
        mov ah, 3Fh
        mov cx, 8
        mov dx, numberText
        int 21h
        jc closeSave
        mov cx, ax
        mov si, numberText
        xor ax, ax
parseDigit:
        jcxz parsed
        mov dl, [si]
        sub dl, '0'
        cmp dl, 9
        ja parsed
        push dx
        mov dx, 10
        mul dx
        pop dx
        xor dh, dh
        add ax, dx
        inc si
        dec cx
        jmp parseDigit
parsed:
        mov [best], ax
closeSave:
        mov ah, 3Eh
        int 21h
loaded:
        ret

saveBest:
        mov ax, [best]
        mov di, numberText + 6
        mov word [di], 0A0Dh
        mov bx, 10
        mov cx, 2
makeDigit:
        xor dx, dx
        div bx
        add dl, '0'
        dec di
        mov [di], dl
        inc cx
        or ax, ax
        jnz makeDigit
        push cx
        push di
        mov ah, 3Ch             ; create or empty the file
        xor cx, cx
        mov dx, saveName
        int 21h
        pop dx
        pop cx
        jc saved
        mov bx, ax
        mov ah, 40h
        int 21h
        mov ah, 3Eh
        int 21h
saved:
        ret

stepX     db 0, 1, 0, -1        ; up, right, down, left
stepY     db -1, 0, 1, 0
saveName  db 'BISCIA.SAV', 0
titleText db 'B I S C I A          Score:         Best:         Arrows steer, Esc quits', 0
overText  db ' Crash! Space: play again   Esc: quit ', 0

section .bss
demo       resb 1
quit       resb 1
ate        resb 1
dir        resb 1
lastDir    resb 1
seed       resw 1
score      resw 1
best       resw 1
moves      resw 1
headIdx    resw 1
tailIdx    resw 1
headPos    resw 1
foodPos    resw 1
choices    resb 6
choicesEnd resw 1
numberText resb 8
snake      resw 1024
