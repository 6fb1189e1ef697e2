# The hardening that distributions build their packages with, for every build
# but Debug (the test build, which runs the sanitizers instead): a stack
# protector, checked string and memory calls, full RELRO and a position
# independent executable.
#
# _FORTIFY_SOURCE only works with optimisation (glibc warns without it), so it
# comes only with the optimised build types; it is undefined first so that a
# level given in CXXFLAGS or by the compiler does not make a redefinition.
# The code is already compiled position independent (-fPIC, which Qt asks
# for); the link makes the executable PIE.
function(pelmaro_harden target scope)
    set(hardened "$<NOT:$<CONFIG:Debug>>")
    set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
    target_compile_options(${target} ${scope}
        "$<${hardened}:-fstack-protector-strong>"
        "$<${optimised}:-U_FORTIFY_SOURCE>"
        "$<${optimised}:-D_FORTIFY_SOURCE=2>")
    target_link_options(${target} ${scope}
        "$<${hardened}:-pie>"
        "$<${hardened}:LINKER:-z,relro,-z,now>")
endfunction()
