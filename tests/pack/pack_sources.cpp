// The packer is not part of the interpreter library; its tests compile its
// sources in here (the native build links them as a library instead).
#include "pack/archive_writer.cpp"
#include "pack/ea04_encoder.cpp"
#include "pack/file_install_scan.cpp"
#include "pack/file_times.cpp"
#include "pack/host_paths.cpp"
#include "pack/line_origins_writer.cpp"
#include "pack/packer.cpp"
#include "pack/script_includes.cpp"
