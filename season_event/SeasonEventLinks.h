#pragma once
// Fills the links through which screens and analytics reach the season events, the event-currency
// store and its regeneration (the lobby's bars and counters, the try-end analytics, the notice of
// the coming event, the Snack introduction's close). The links only name the services: nothing is built until a link is used.
namespace Ashgrove::SeasonEvent::SeasonEventLinks {

// Done at the first regeneration Init of the run; safe to repeat.
void Install();

}  // namespace Ashgrove::SeasonEvent::SeasonEventLinks
