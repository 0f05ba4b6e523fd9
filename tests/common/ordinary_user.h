#pragma once
#include <QString>

// Root may write into any folder and read any file, whatever the permission
// bits say. Tests of what an ordinary user meets take on the rights of one
// ("nobody") while this lives, when they run as root; otherwise it does nothing.
class OrdinaryUser
{
public:
    OrdinaryUser();
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // False when running as root and the switch failed.
    bool isActive() const { return active_; }

    // Lets any user through `folder` and the folders above it up to the
    // temporary folder, so that "nobody" reaches files made by root there.
    static bool openWayTo(const QString& folder);
    // Makes `path` the ordinary user's own when running as root, so that its
    // owner's permission bits are that user's.
    static bool giveTo(const QString& path);

private:
    bool switched_ = false;
    bool active_ = true;
};
