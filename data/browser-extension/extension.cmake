# The extension's fixed identities, shared by its manifest, its background script and the host
# manifests that registration writes. Firefox knows it by its id; the Chromium family by the
# public key in the manifest, whose id is the first 32 hexadecimal digits of the SHA-256 of the
# key's DER bytes, written with the letters a to p.
set(VANTREL_EXTENSION_GECKO_ID "browser@vantrel.example")
set(VANTREL_EXTENSION_KEY "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAz1/0CIpQ3QmWxY+SHFxmDQOpyaYOflnBI/u7eudhOnkEsPqzX8wkJJThj90czMv52mJoPxlO6AfGPRBU6FdeylBL4q9ebXiDshymSmRTdxbGfClvRdc38LgmPneEXwH5HN4k9cVwBkIXSa/1HNd25f65C8bd2AKwaqRHte3M4n8pd9EQDJNg8W45v0yBiLGlzwQ5ntV25KmeVSj8vQxnkyFXV8OdKqe03Y72wsfTUed/8Slp1w2VE4TrDLIZ1fam9mfXC0J6LPKdpFs9CcvvCCt35PMTitmat49J54C0DtrlUHCgpeyTR6l2AXRMCgE2s2D2q19h/7PmXq98m2RwAQIDAQAB")
set(VANTREL_EXTENSION_CHROMIUM_ID "cimfaoiikkijlpbfjpihchbmcngilooh")
# The native messaging host's name: what the extension connects to and the manifests' file name.
set(VANTREL_BROWSER_HOST_NAME "vantrel.browser_host")
