#pragma once
// Maidenhead locators ("JO01AA"): form check, centre of the sub-square, and
// great-circle distance and heading between two positions. Longitudes are
// counted positive to the WEST throughout. A slashed zero (0xD8), which the
// receive windows may show for the digit 0, reads as '0'.
#include <QString>

bool IsValidLocator(const QString& strLocator);
// The locator as written: the digit 0 wherever a slashed zero shows it.
// What is handed on (the map program, the Grid Square Summary, a tag) is
// this form, so that a square heard or sent is one square however the
// window showed its zeros.
QString PlainLocator(const QString& strLocator);
// The one rule of every field that takes a locator (the Locator and My
// Locator tags wherever they are typed, the own locator of the options): it
// may be left empty, or hold a locator of IsValidLocator's form once the
// blanks around it are gone and its letters are in upper case, the form in
// which the field then keeps it (with the digit 0 for a slashed zero,
// PlainLocator). Anything else is refused: false, the text
// left as it was.
bool TakeLocatorEntry(QString& strText);
// What such a field tells the operator about a text it refuses.
QString LocatorRefusal(const QString& strText);
// No check of its own: callers test the locator with IsValidLocator first.
void LocatorToLatLong(const QString& strLocator, double& dLongitude, double& dLatitude);
// The six upper-case characters of the sub-square holding the position and
// a terminating zero, into a buffer of at least 7 bytes. Positions off the
// globe give characters outside the locator alphabet: callers check.
void LatLongToLocator(char* pszBuffer, double dLongitude, double dLatitude);
QString LatLongToLocator(double dLongitude, double dLatitude);
// The same for a position in whole seconds of arc (or in parts of a second,
// nPerSecond of them to one), counted exactly: a position on a square's edge
// (52 00 00 N) lies in the square it begins, where the floor of a decimal
// degree can slip into the one before.
QString LatLongSecondsToLocator(long long nLongitudeSeconds, long long nLatitudeSeconds, long long nPerSecond = 1);
// Point 1 is the own station; the heading is the one to steer from it.
void GetDistanceAndBearing(double dLon1, double dLat1, double dLon2, double dLat2, double& dHeading, double& dKm,
                           double& dMiles);
// A heading or distance as the locator tools write it ("%.1f"): with a
// point in every locale, since it goes on in text (the received text and
// its files, the Grid Square Summary) where a comma would read as the
// thousands separator.
QString FigureText(double dValue);
// The same with one "," three digits before the point when more than three
// stand before it: 4321.5 reads 4,321.5 (one separator only, as always).
QString GroupedFigureText(double dValue);
