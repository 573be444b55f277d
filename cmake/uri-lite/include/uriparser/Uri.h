/* The part of uriparser's interface the shell uses (parse one URI
 * reference, normalise its syntax, free it), for builds where uriparser's
 * own sources cannot be had. Layout and meaning follow uriparser 0.9: text
 * ranges are [first, afterLast), an absent part has first == NULL, an IPv6
 * host text carries no brackets, and each "/" of the path starts a segment. */
#ifndef QUORVANE_URI_LITE_URI_H
#define QUORVANE_URI_LITE_URI_H

#ifdef __cplusplus
extern "C" {
#endif

#define URI_TRUE 1
#define URI_FALSE 0
#define URI_SUCCESS 0
#define URI_ERROR_SYNTAX 1
#define URI_ERROR_NULL 2
#define URI_ERROR_MALLOC 3

typedef int UriBool;

typedef struct UriTextRangeStructA {
  const char* first;
  const char* afterLast;
} UriTextRangeA;

typedef struct UriPathSegmentStructA {
  UriTextRangeA text;
  struct UriPathSegmentStructA* next;
  void* reserved;
} UriPathSegmentA;

typedef struct UriIp4Struct {
  unsigned char data[4];
} UriIp4;

typedef struct UriIp6Struct {
  unsigned char data[16];
} UriIp6;

typedef struct UriHostDataStructA {
  UriIp4* ip4;
  UriIp6* ip6;
  UriTextRangeA ipFuture;
} UriHostDataA;

typedef struct UriUriStructA {
  UriTextRangeA scheme;
  UriTextRangeA userInfo;
  UriTextRangeA hostText;
  UriHostDataA hostData;
  UriTextRangeA portText;
  UriPathSegmentA* pathHead;
  UriPathSegmentA* pathTail;
  UriTextRangeA query;
  UriTextRangeA fragment;
  UriBool absolutePath;
  UriBool owner;
  void* reserved;
} UriUriA;

/* Parses [first, afterLast) as one URI reference (RFC 3986). On a syntax
 * error *errorPos (when given) points at the first offending character. */
int uriParseSingleUriExA(UriUriA* uri, const char* first, const char* afterLast, const char** errorPos);

/* Lower-cases scheme and host, normalises percent-encodings (unreserved
 * characters decoded, hex digits upper case) and removes dot segments. */
int uriNormalizeSyntaxA(UriUriA* uri);

void uriFreeUriMembersA(UriUriA* uri);

#ifdef __cplusplus
}
#endif

#endif
