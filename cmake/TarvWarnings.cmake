# Our own code always builds with -Wall -Wextra. Development and CI (`make test`, `.ci/run`) turn
# the warnings into errors; a plain configure does not, since another compiler or optimisation
# level may warn where ours does not.
option(TARV_WERROR "Treat warnings in the suite's own code as errors" OFF)

function(tarv_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${TARV_WERROR}>:-Werror>)
endfunction()
