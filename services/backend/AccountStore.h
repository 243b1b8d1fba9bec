// Accounts, sessions and reset tokens in the database. Credentials arrive here already hashed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "services/common/Database.h"

namespace kv::services {

struct Account {
    std::string playerId;
    std::optional<std::string> email;
    std::optional<std::string> passwordHash;
    std::optional<std::string> displayName;
};

struct NewAccount {
    std::string playerId;
    std::optional<std::string> customIdHash;
    std::optional<std::string> email;
    std::optional<std::string> passwordHash;
    std::optional<std::string> username;
    int64_t createdMs = 0;
};

struct Session {
    std::string playerId;
    int64_t expiresMs = 0;
};

class AccountStore {
public:
    explicit AccountStore(Database& db);

    void CreateSchema();
    std::optional<Account> FindByCustomIdHash(const std::string& hash);
    std::optional<Account> FindByEmail(const std::string& email);
    std::optional<Account> FindById(const std::string& playerId);
    bool UsernameTaken(const std::string& username);
    void Insert(const NewAccount& account);
    // False when another player holds the name (compared without case).
    bool SetDisplayName(const std::string& playerId, const std::string& name);
    void SetPasswordHash(const std::string& playerId, const std::string& hash);

    void AddSession(const std::string& tokenHash, const Session& session);
    std::optional<Session> FindSession(const std::string& tokenHash);
    void DeleteSession(const std::string& tokenHash);
    void DeleteSessionsOf(const std::string& playerId);
    void DeleteExpired(int64_t nowMs);

    void AddResetToken(const std::string& tokenHash, const Session& owner);
    // The owner of a live reset token, which is removed so it works only once.
    std::optional<std::string> TakeResetToken(const std::string& tokenHash, int64_t nowMs);

private:
    std::optional<Account> FindOne(std::string_view sql, const std::string& value);

    Database& db_;
};

}  // namespace kv::services
