/*
 * Drives one pack. packScript expands the script's includes and builds the two reserved entries,
 * the script text and the line origins, at positions 0 and 1. It adds one entry per distinct file
 * named by a literal FileInstall source, then loads the runner, applies the identity resources,
 * appends the archive and writes the result. The report is reset first and filled as each stage
 * succeeds, so a failure leaves the fields of later stages at zero.
 */
#include "pack/packer.h"

#include <filesystem>
#include <fstream>
#include <map>
#include "archive/archive_format.h"
#include "pack/archive_writer.h"
#include "pack/file_install_scan.h"
#include "pack/file_times.h"
#include "pack/host_paths.h"
#include "pack/line_origins_writer.h"
#include "script/script_includes.h"
#include "script/source_paths.h"

namespace wexlar::pack {

namespace {

namespace fs = std::filesystem;

// Formats file:line for messages, using the file names the expanded script records.
std::string where(const ExpandedScript& script, const LineSource& origin) {
  return script.files[origin.fileIndex] + ":" + std::to_string(origin.lineNumber);
}

// An installed file may not take either name the packer gives its own two entries.
bool isReservedName(std::string_view name) {
  return name == archive::kScriptEntryName || name == archive::kLinesEntryName;
}

// One entry per distinct literal source; the file is looked up relative to the
// directory of the script file that contains the call.
bool collectInstalledFiles(const ExpandedScript& script, std::vector<PackEntry>& entries,
                           PackReport& report, std::string& error) {
  const FileInstallScan scan = findFileInstallCalls(script.logicalLines);
  // A computed source cannot be packed, so it only adds a warning and packing goes on.
  for (const LineSource& origin : scan.nonLiteral) {
    report.warnings.push_back(where(script, origin) +
                              ": FileInstall source is not a literal text; nothing packed for it");
  }
  // The map is keyed by source text and keeps the resolved file and the first call's origin, for
  // checking repeats.
  std::map<std::string, std::pair<fs::path, LineSource>> byName;
  for (const FileInstallCall& call : scan.literal) {
    const std::string at = where(script, call.origin);
    if (isReservedName(call.source)) {
      error = at + ": FileInstall source \"" + call.source + "\" is a reserved archive name";
      return false;
    }
    if (call.source.empty() || call.source.size() > archive::kMaxEntryStringLength) {
      error = at + ": FileInstall source must be 1 to " +
              std::to_string(archive::kMaxEntryStringLength) + " characters";
      return false;
    }
    // The source is resolved against the folder of the file holding the call, not the working
    // directory, so relative names in an included file follow that file.
    const fs::path file =
        canonicalPath(besideFile(call.source, hostPath(script.files[call.origin.fileIndex]).parent_path()));
    // A repeated source naming the same resolved file is packed once. A repeat naming a different
    // file is an error, because both would share one entry name.
    if (const auto it = byName.find(call.source); it != byName.end()) {
      if (it->second.first != file) {
        error = at + ": FileInstall source \"" + call.source + "\" names " + file.string() +
                " here but " + it->second.first.string() + " at " + where(script, it->second.second);
        return false;
      }
      continue;
    }
    PackEntry entry;
    entry.name = call.source;
    FileTimes times;
    // Both the contents and the times must be readable; either failure stops the whole pack.
    if (!readWholeFile(file, entry.contents) || !readFileTimes(file.string(), times)) {
      error = at + ": FileInstall source file not found or unreadable: " + call.source + " (" +
              file.string() + ")";
      return false;
    }
    entry.creationTime = times.creation;
    entry.lastWriteTime = times.lastWrite;
    byName.emplace(call.source, std::make_pair(file, call.origin));
    entries.push_back(std::move(entry));
  }
  // This counts distinct sources, not calls.
  report.installedFiles = byName.size();
  return true;
}

bool writeOutput(const fs::path& path, const std::vector<uint8_t>& image, std::string& error) {
  {
    // The stream is scoped so that it is closed before any removal below.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (out) out.close();
    if (out) {
      std::error_code ec;
      // These are the execute bits for Unix hosts; a failure to set them does not fail the write.
      fs::permissions(path, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                      fs::perm_options::add, ec);
      return true;
    }
  }
  std::error_code ec;
  // A partly written output is removed, so no broken executable is left behind.
  fs::remove(path, ec);
  error = "cannot write " + path.string();
  return false;
}

}  // namespace

bool packScript(const PackRequest& request, PackReport& report, std::string& error) {
  report = PackReport{};
  ExpandedScript script;
  if (!expandScript(request.script, request.includeDirs, script, error)) return false;
  report.scriptBytes = script.text.size();

  // Slot 0 holds the script and slot 1 the line origins; installed files are appended after them.
  std::vector<PackEntry> entries(2);
  PackEntry& main = entries[0];
  main.name = std::string(archive::kScriptEntryName);
  main.contents.assign(script.text.begin(), script.text.end());
  FileTimes times;
  // If the script's times cannot be read, the entry keeps its default times.
  if (readFileTimes(request.script, times)) {
    main.creationTime = times.creation;
    main.lastWriteTime = times.lastWrite;
  }
  std::vector<std::string> shownFiles;
  // Line origins name files as the runner will see them, for example under Z: on hosts other than
  // Windows.
  for (const std::string& f : script.files) shownFiles.push_back(runnerPath(f));
  PackEntry& lines = entries[1];
  lines.name = std::string(archive::kLinesEntryName);
  if (!encodeLineOrigins(shownFiles, script.lines, lines.contents)) {
    error = "too many source files or a source path too long to record";
    return false;
  }
  // The line table takes the script's times.
  lines.creationTime = main.creationTime;
  lines.lastWriteTime = main.lastWriteTime;
  if (!collectInstalledFiles(script, entries, report, error)) return false;

  std::vector<uint8_t> image;
  if (!readWholeFile(hostPath(request.runner), image)) {
    error = "cannot read the runner " + request.runner;
    return false;
  }
  // The identity is applied before the archive is appended, so the archive lies after any new
  // resource section.
  if (!applyIdentity(image, request.identity, error)) return false;
  // The size is taken after the identity change, so archiveBytes counts only the appended archive.
  const std::size_t runnerSize = image.size();
  if (!appendArchive(image, entries)) {
    error = "the executable would pass 4 GiB";
    return false;
  }
  report.archiveBytes = image.size() - runnerSize;

  // By default the output is the script path with its extension replaced, so tools/run.wx gives
  // tools/run.exe.
  fs::path output = request.output.empty() ? hostPath(request.script).replace_extension(".exe")
                                           : hostPath(request.output);
  report.outputPath = output.string();
  // Paths are compared after canonicalisation, so different spellings of the same file are caught.
  const fs::path target = canonicalPath(output);
  if (target == canonicalPath(hostPath(request.script)) || target == canonicalPath(hostPath(request.runner))) {
    error = "the output " + output.string() + " would overwrite the script or the runner";
    return false;
  }
  return writeOutput(output, image, error);
}

}  // namespace wexlar::pack
