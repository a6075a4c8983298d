"""A PDF file from its objects, for the scripts that make test fixtures, fuzz
seeds and measuring pages: the objects numbered from 1 in order (object 1 the
catalog), a cross-reference table and a trailer."""


def pdf_bytes(objecten, kop=b"%PDF-1.7\n", einde=b" \n", trailer_extra=b""):
    """objecten: bodies as bytes. kop: the header line(s). einde: the two bytes
    that end each cross-reference entry (b" \\n" or b"\\r\\n")."""
    uit = bytearray(kop)
    posities = []
    for nummer, body in enumerate(objecten, start=1):
        posities.append(len(uit))
        uit += b"%d 0 obj\n" % nummer + body + b"\nendobj\n"
    xref = len(uit)
    uit += b"xref\n0 %d\n0000000000 65535 f" % (len(objecten) + 1) + einde
    for p in posities:
        uit += b"%010d 00000 n" % p + einde
    uit += b"trailer\n<< /Size %d /Root 1 0 R %s>>\nstartxref\n%d\n%%%%EOF\n" % (len(objecten) + 1, trailer_extra, xref)
    return bytes(uit)
