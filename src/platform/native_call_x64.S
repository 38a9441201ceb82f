# The machine side of a call through a function address on 64-bit Windows.
#
#   uint64_t wexlar_call_native(const void* function,    rcx
#                               const uint64_t* slots,    rdx
#                               uint64_t slotCount,       r8  (a multiple of 2, at least 4)
#                               uint64_t* floatingResult) r9
#
# The callee's arguments are copied to the bottom of a fresh stack area, so
# slot i lands at [rsp + 8*i]: slots 0-3 fill the 32-byte shadow space the
# callee may use, slots 4 and up are its stack arguments. Slots 0-3 are also
# loaded into both RCX/RDX/R8/R9 and XMM0-XMM3: the callee reads whichever
# register its parameter's type uses (and a variadic callee finds a double in
# both), so no per-argument type information is needed here. The caller
# rounds the slot count up to an even number, so the area stays 16-byte
# aligned at the call. RAX is returned; XMM0 is stored for a floating result.

    .text
    .globl  wexlar_call_native
    .def    wexlar_call_native; .scl 2; .type 32; .endef
    .seh_proc wexlar_call_native
wexlar_call_native:
    pushq   %rbp
    .seh_pushreg %rbp
    pushq   %rsi
    .seh_pushreg %rsi
    pushq   %rdi
    .seh_pushreg %rdi
    pushq   %rbx
    .seh_pushreg %rbx
    subq    $8, %rsp                 # entry rsp was 8 mod 16; 4 pushes + 8 make it 0 mod 16
    .seh_stackalloc 8
    movq    %rsp, %rbp
    .seh_setframe %rbp, 0
    .seh_endprologue

    movq    %rcx, %rbx               # the function, kept across the copy
    movq    %r9, %rdi                # where XMM0 goes afterwards
    movq    %rdx, %rsi               # the slots

    leaq    (,%r8,8), %rax           # the argument area: 8 bytes per slot
    subq    %rax, %rsp

    xorl    %ecx, %ecx               # copy slot i to [rsp + 8*i]
1:  cmpq    %r8, %rcx
    jae     2f
    movq    (%rsi,%rcx,8), %rax
    movq    %rax, (%rsp,%rcx,8)
    incq    %rcx
    jmp     1b
2:
    movq    (%rsp), %rcx
    movq    8(%rsp), %rdx
    movq    16(%rsp), %r8
    movq    24(%rsp), %r9
    movq    %rcx, %xmm0
    movq    %rdx, %xmm1
    movq    %r8, %xmm2
    movq    %r9, %xmm3
    callq   *%rbx

    movq    %xmm0, (%rdi)            # RAX stays as the return value
    leaq    8(%rbp), %rsp            # drops the argument area, whatever the callee did
    popq    %rbx
    popq    %rdi
    popq    %rsi
    popq    %rbp
    ret
    .seh_endproc
