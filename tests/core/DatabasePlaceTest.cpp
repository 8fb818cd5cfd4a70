/*
 * Checks the short place name a user sees for a database, worked out from the file system type,
 * device, mount point, file path and home folder. All five are passed in as text, so no real mount
 * is needed.
 */
#include "core/uFileLock.h"

#include <gtest/gtest.h>

TEST(DatabasePlaceNameTest, NamesTheShareOrTheFolderAUserKnows)
{
    const QString home = "/home/alice";
    // A network type gives its device, with backslashes turned into slashes, or the mount point
    // when the device is empty. A local mount other than / gives its mount point, even inside the
    // home folder. On / the folder of the file is named, with the home folder written as ~.
    const struct {
        const char* name;
        QByteArray type;
        QString device;
        QString mountPoint;
        QString path;
        QString place;
    } cases[] = {
        {"samba share", "cifs", "//fileserver/orders", "/mnt/orders",
         "/mnt/orders/2026/TarnwellQuillmark.mdb", "//fileserver/orders"},
        {"samba share in Windows spelling", "smb3", "\\\\fileserver\\orders", "/mnt/orders",
         "/mnt/orders/TarnwellQuillmark.mdb", "//fileserver/orders"},
        {"nfs export", "nfs4", "nas:/export/shop", "/home/alice/shop",
         "/home/alice/shop/TarnwellQuillmark.mdb", "nas:/export/shop"},
        {"sshfs", "fuse.sshfs", "alice@server:/srv/shop", "/home/alice/server",
         "/home/alice/server/TarnwellQuillmark.mdb", "alice@server:/srv/shop"},
        {"network file system without a device", "nfs", "", "/mnt/shop",
         "/mnt/shop/TarnwellQuillmark.mdb", "/mnt/shop"},
        {"usb stick", "vfat", "/dev/sdb1", "/media/alice/STICK",
         "/media/alice/STICK/Quillmark/TarnwellQuillmark.mdb", "/media/alice/STICK"},
        {"separate home partition", "ext4", "/dev/sda3", "/home",
         "/home/alice/Documents/Quillmark/TarnwellQuillmark.mdb", "/home"},
        {"one partition, in the home folder", "ext4", "/dev/sda1", "/",
         "/home/alice/Documents/Quillmark/TarnwellQuillmark.mdb", "~/Documents/Quillmark"},
        {"one partition, the home folder itself", "btrfs", "/dev/nvme0n1p2", "/",
         "/home/alice/TarnwellQuillmark.mdb", "~"},
        {"one partition, a name starting like the home folder", "ext4", "/dev/sda1", "/",
         "/home/alice2/TarnwellQuillmark.mdb", "/home/alice2"},
        {"one partition, outside the home folder", "xfs", "/dev/vda", "/",
         "/srv/quillmark/TarnwellQuillmark.mdb", "/srv/quillmark"},
        {"one partition, the root folder", "ext4", "/dev/vda", "/", "/TarnwellQuillmark.mdb", "/"},
    };
    // The home folder matches by whole folder names: /home/alice2 begins with /home/alice as text
    // but must not become ~2.
    for (const auto& c : cases) {
        EXPECT_EQ(DatabasePlaceName(c.type, c.device, c.mountPoint, c.path, home), c.place)
            << c.name;
    }
    // A home folder of "/" would put "~" in front of everything.
    EXPECT_EQ(DatabasePlaceName("ext4", "/dev/vda", "/", "/srv/TarnwellQuillmark.mdb", "/"),
              "/srv");
}
