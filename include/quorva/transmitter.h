#pragma once

#include <quorva/export.h>

struct CDetailsStore;

// The e-file transmitter of Transmit.so: builds the electronic return from a copy of the
// return file, seals it and uploads it. One object per loaded library; the program calls
// Initialize, SetDetailsStore and then one operation, and unloads the library afterwards.
// Fixed slot order with placeholders for the unnamed slots, no virtual destructor. Every
// operation answers non-zero on success; texts are zero-terminated.
struct CEFTransmitter {
    virtual int Initialize() = 0;                           // 0: not usable
    virtual void SetDetailsStore(CDetailsStore* store) = 0; // not owned
    virtual void Unused2() = 0;
    virtual void Unused3() = 0;
    // Compresses `inputPath` and seals it with `key` into `outputPath`.
    virtual int PackEfile(const char* key, const char* inputPath, const char* outputPath) = 0;
    virtual void Unused5() = 0;
    // Writes the electronic return of the return file `returnPath` to `outputPath`.
    virtual int BuildEfile(const char* returnPath, const char* outputPath) = 0;
    virtual void Unused7() = 0;
    // `secure` 1: FTP with explicit TLS. Uploads `localPath` as `fileName` into `folder`.
    virtual int FtpUpload(int secure, const char* localPath, const char* fileName, const char* host,
                          const char* folder, const char* account, const char* password) = 0;
    // Uploads `localPath` to `remotePath` (folder/file name) over HTTPS. `firstAttempt` 1 on
    // the first try; 0 marks a retry, which goes over a fresh connection.
    virtual int HttpUpload(const char* localPath, const char* remotePath, const char* host,
                           const char* account, const char* password, int firstAttempt) = 0;

protected:
    ~CEFTransmitter() = default;
};

inline constexpr int EFTRANSMITTER_SLOTS = 10;

QUORVA_EXPORT CEFTransmitter* GetEFTransmitter();
using GetEFTransmitterProc = CEFTransmitter* (*)();

// Optional export: a check the transmitter calls while a transfer runs; non-zero from it ends
// the transfer as failed at once (the program's Cancel or overall deadline). Null clears it. A
// transmitter without the export runs each transfer to its own timeouts.
using TransmitCancelCheck = int (*)(void* context);
QUORVA_EXPORT void SetTransmitCancelCheck(TransmitCancelCheck check, void* context);
using SetTransmitCancelCheckProc = void (*)(TransmitCancelCheck, void*);
