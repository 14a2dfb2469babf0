#include "script/user_buttons.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "core/error_report.h"
#include "core/fault.h"

namespace koriban::script {

UserButtons::UserButtons(CommandTable& table, ScriptLoader& loader, core::Operator& op,
                         core::WindowOps& window)
    : table_(table), loader_(loader), op_(op), window_(window) {}

void UserButtons::ReportFault(const core::Fault& fault) {
  if (dynamic_cast<const NoCommaFault*>(&fault) != nullptr) {
    op_.Show(kNoCommaMessage, core::kErrorReportTitle, core::Icon::kError);
  } else {
    core::ShowErrorReport(op_, fault.what());
  }
}

bool UserButtons::CmdSetClick(std::int16_t index) {
  try {
    window_.ClearInput();
    window_.ClearOutput();
    // Read afresh at every press, so that edits to the table count at once.
    table_.LoadCommandTable(window_);
    const auto entry = CommandTable::EntryForButton(index);
    if (!entry) throw core::Fault("There is no user button " + std::to_string(index));
    const std::string path = table_.CommandFiles()[static_cast<std::size_t>(*entry)];
    // The table read counted its lines with the same counter.
    loader_.SetLineCounter(0);
    if (path.empty()) {
      op_.Show(kEmptyEntryMessage, core::kErrorReportTitle, core::Icon::kError);
      return false;
    }
    loader_.LoadScriptFile(path, window_);
    ScriptLoader::FinishLoad(window_);
    return true;
  } catch (const core::Fault& fault) {
    ReportFault(fault);
    return false;
  }
}

UserButtons::StartUpTable UserButtons::LoadAtStartUp() {
  startup_fault_ = nullptr;
  try {
    table_.LoadCommandTable(window_);
    return StartUpTable::kRead;
  } catch (const core::Fault&) {
    // No table at all is what every start outside a bench folder finds (the
    // menu starts in the home folder); a box would greet every such start.
    // A table that is there but cannot be read, or is faulty, still gets its
    // box: the operator meant to use it.
    std::error_code error;
    if (std::filesystem::symlink_status(table_.TablePath(), error).type() == std::filesystem::file_type::not_found) {
      return StartUpTable::kMissing;
    }
    startup_fault_ = std::current_exception();
    return StartUpTable::kFaulty;
  }
}

std::string UserButtons::MissingTableNote() const {
  std::error_code error;
  const auto folder = std::filesystem::current_path(error);
  return "no " + table_.TablePath() + " in " + (error ? std::string("the current folder") : folder.string()) +
         ": the user buttons keep their default captions";
}

void UserButtons::ReportStartUpFault() {
  const auto fault = std::exchange(startup_fault_, nullptr);
  if (!fault) return;
  try {
    std::rethrow_exception(fault);
  } catch (const core::Fault& f) {
    ReportFault(f);
  }
}

}  // namespace koriban::script
