/*
 * Turns failures into numbered run-time codes and tells which codes have a plain-words report.
 * ThrowErrno passes an errno value through ErrorCodeFromErrno and throws the result as a
 * RuntimeError, while FindRecoverable looks a code up in one constant table.
 */
#include "base/runtime_error.h"

#include <array>
#include <cerrno>

namespace velgra {

// The body reads detail_ because the parameter has already been moved from. Building the text here
// lets what() stay noexcept: code 53 with detail "a.dat" gives "run-time error 53: a.dat".
RuntimeError::RuntimeError(int code, std::string detail)
    : code_(code), detail_(std::move(detail)) {
  what_ = "run-time error " + std::to_string(code_);
  if (!detail_.empty()) what_ += ": " + detail_;
}

namespace {

constexpr std::array<RecoverableError, 10> kRecoverable = {{
    {5, 20, "Illegal Fn Call -- check user function"},
    {6, 20, "Overflow -- probably in user function"},
    {53, 22, "No files found on the Data Directory"},
    {61, 20, "Data disk is full -- use another disk"},
    {64, 29, "Bad filename was used"},
    {67, 10, "Too many files on data disk -- use another disk or directory"},
    {70, 10, "Data disk is write-protected -- unprotect or use another disk"},
    {71, 11, "Data drive door open or no disk inserted -- fix data drive"},
    {72, 17, "Disk media error detected -- use another disk"},
    {75, 16, "Path/file access error - probably a bad file name"},
}};

}  // namespace

// Of the errc codes, 7 and 62 have no row and give nullptr; ENOMEM is the one errno value below
// that maps to such a code.
const RecoverableError* FindRecoverable(int code) {
  for (const RecoverableError& e : kRecoverable)
    if (e.code == code) return &e;
  return nullptr;
}

int ErrorCodeFromErrno(int err) {
  switch (err) {
    case ENOENT: return errc::FileNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return errc::DiskFull;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return errc::BadFileName;
    case EMFILE:
    case ENFILE: return errc::TooManyFiles;
    case EACCES:
    case EPERM:
    case EROFS: return errc::PermissionDenied;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case EBUSY:
    case EAGAIN: return errc::DiskNotReady;
    case EIO: return errc::MediaError;
    case ENOTDIR:
    case EISDIR:
    case ELOOP:
    case EEXIST:
    case EXDEV:
    case ETXTBSY: return errc::PathFileAccess;
    case ENOMEM: return errc::OutOfMemory;
    default: return errc::PathFileAccess;
  }
}

void ThrowErrno(int err, const std::string& what) {
  throw RuntimeError(ErrorCodeFromErrno(err), what);
}

}  // namespace velgra
