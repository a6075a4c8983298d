// The Linux build has no DNS-SD through Windows: every type gives an empty list.
#include "scannen/dnssd.h"

void dnssd_zoeken(Zender<std::vector<DnssdDienst>> zender, std::string) { zender.stuur({}); }
