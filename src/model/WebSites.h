#pragma once

#include <QString>

// Where the program's links lead: base addresses of the product's site, its
// mirror and the maker's site (no trailing slash), and the product's three
// mailboxes. The build sets them; the environment variable SCALIMO_SITE_URL
// replaces the product site, so a test or an administrator can point the
// version check, the download pages and the logo at another server.
QString ProductSite();
QString ProductMirrorSite();
QString MakerSite();
QString SupportMailAddress();
QString CommentsMailAddress();
QString BugMailAddress();

// The product site's base address: the override when it is an absolute
// http or https address with a host (a trailing slash dropped), otherwise
// the build's address.
QString SiteBaseAddress(const QString& buildAddress, const QString& override);
