# A piece that differs between systems has a twin per system beside its portable header, told apart by
# the suffix of its name: *_gtk, *_linux and *_posix are Linux's, *_msw and *_win32 are Windows'. This is
# the one place that chooses: add_sources_with_twins(TARGET FILE...) adds the files for this build's system.
function(add_sources_with_twins target)
  set(sources ${ARGN})
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_(gtk|linux|posix)(_test)?\\.(cpp|h)$")
  else()
    list(FILTER sources EXCLUDE REGEX "_(msw|win32)(_test)?\\.(cpp|h)$")
  endif()
  target_sources(${target} PRIVATE ${sources})
endfunction()
