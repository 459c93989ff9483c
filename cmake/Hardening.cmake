# SPDX-License-Identifier: GPL-3.0-or-later
# Release builds are hardened as Debian builds its own packages (dpkg-buildflags with
# hardening=+all): checked buffer functions, stack protector, control-flow protection,
# position-independent executables and a read-only, eagerly bound relocation table.
# Debug, sanitizer and fuzzing builds stay without: the sanitizers check more, and
# fortified functions need the optimizer.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)
check_pie_supported()

set(release "$<CONFIG:Release>")
add_compile_options("$<${release}:-fstack-protector-strong;-Wformat;-Werror=format-security>")
add_compile_definitions("$<${release}:_FORTIFY_SOURCE=2>")
check_cxx_compiler_flag(-fcf-protection BREKKA_HAVE_CF_PROTECTION)
if(BREKKA_HAVE_CF_PROTECTION)
  add_compile_options("$<${release}:-fcf-protection>")
endif()
add_link_options("$<${release}:LINKER:-z,relro,-z,now>")
