#include "password/password_file.h"

#include "platform/dos_error.h"
#include "platform/safe_rewrite.h"

int OpenPasswordFile(RecordFile& file) {
  if (int code = file.Open(OpenMode::kRead)) return code;
  if (file.RecordCount() >= 1) return dos::kOk;
  file.Close();
  return dos::kReadFault;
}

std::optional<PasswordRecord> ReadPasswordRecord(RecordFile& file) {
  PasswordRecord record{};
  if (file.Seek(0) != dos::kOk || file.Read(record.data()) != dos::kOk) return std::nullopt;
  return record;
}

int WritePasswordFile(DosFileSystem& fs, std::string_view path, std::string_view password, const DigestCost& cost) {
  std::optional<PasswordRecord> record = DigestRecordFor(password, cost);
  if (!record) return dos::kWriteFault;
  return SafeRewrite(
      fs, path, kPasswordRecordSize, [&](RecordFile& work) { return work.Write(record->data()) == dos::kOk; },
      FileAccess::kOwnerOnly);
}
