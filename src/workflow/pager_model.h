// The model a pager in the cradle is programmed, verified or read as: the
// one its model byte in the entry handshake names, or the model asked for
// when the pager agrees with it. The image is encoded for one model at a
// time (the alert codes and every model-dependent bit); a pager of another
// model has the same configuration encoded for it before anything is
// written, so a batch of mixed pagers gets each its own bytes.
#pragma once

#include <string>

struct PagerModel {
    int id = 0;           // the model id to use; 0 when refused
    std::string problem;  // why the pager cannot be taken as the model asked for
};

// `reported`: the byte of the last entry handshake; `asked`: a model id, or
// 0 to take the pager's own. A 2400-baud model is taken on a pager that
// reports the 1200-baud byte of its family.
PagerModel model_for_pager(int reported, int asked);

// Encodes the image's configuration (as a configuration file holds it:
// addresses, options, texts, codes, password) again for model `id`, over
// that model's factory defaults; the site's version text stays. Nothing
// when the image is encoded for `id` already.
void encode_image_for_model(int id);
