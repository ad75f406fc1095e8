# Compile through ccache with paths relative to the checkout, so that a fresh
# clone in another folder (CI's) reuses what this machine already compiled.
find_program(KIV_CCACHE ccache)
find_program(KIV_ENV env)
if(KIV_CCACHE AND KIV_ENV)
  set(launcher ${KIV_ENV} CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${KIV_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()
