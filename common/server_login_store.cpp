// CServerInterface: the connect-code digest and the remembered-login decryption,
// both handed to the digest and cipher code.
#include "common/login_store_cipher.h"
#include "common/md5.h"
#include "common/server_interface.h"

std::string ConnectCodeDigest(int clientId, const std::string& token, const std::string& code,
                              const std::string& salt) {
    CMd5 md5;
    md5.Update(std::to_string(clientId) + "&" + token + "&" + code + "&" + salt);
    return md5.HexDigest();
}

int CServerInterface::HexTextToBytes(const char* text) {
    return ::HexTextToBytes(text, cipherBuffer);
}

bool CServerInterface::DesDecryptString(std::string cipherText, const char* keyText,
                                        std::string& plainText) {
    return ::DesDecryptString(std::move(cipherText), keyText, plainText);
}
